// A debug view: the hit area of every widget of a panel drawn over its picture, to check the
// artwork against the controls.
#pragma once

namespace UI {

class Container;

/// Circles of knobs and round buttons in cyan, the square or rectangle each hit-tests in amber.
/// Draws in the current unit space.
void outlineWidgets(const Container& container);

}  // namespace UI
