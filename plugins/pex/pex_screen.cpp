/*
 * Draws one control display unit, the bezel texture with its keys, the lamps and the text screen,
 * and carries key presses out and screen images in. Step runs on the simulation side: it fetches
 * the unit's image into `incoming` and, only when that differs, swaps it into `screen` under the
 * exclusive lock and bumps screenVersion. Draw runs on the render side under `drawing`: it sets
 * the panel viewport, polls every key and sends codes through SetData, draws the lamps, then
 * narrows the viewport to the screen window and draws the text there. Each rendered screen is
 * copied into a texture, and later frames with the same context, rectangle and version draw that
 * texture instead of the text.
 */
#include "plugins/pex/pex_screen.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "plugins/pex/current_context.h"
#include "shared/draw/display_setup.h"
#include "shared/draw/palette.h"
#include "shared/draw/text.h"
#include "varnel/data_ids.h"
#include "varnel/data_pex_screen_request.h"
#include "varnel/display_info.h"
#include "varnel/i_system.h"
#include "varnel/pex_key.h"

namespace Pex {

namespace {

constexpr int kScreenFont = 3;
constexpr int kLampFont = 0;
constexpr float kLampLetterSize = 0.012f;
// Text y positions are in screen units, where x runs from 0 to the screen's aspect and y grows
// downward, as DrawBoxes' baseline arithmetic shows.
constexpr float kTitleY = 0.06f;
constexpr float kCounterInset = 0.04f;
constexpr float kScratchpadY = 0.99f;
constexpr float kLabelOffset = 0.14f;
constexpr float kTextOffset = 0.21f;
// The fourth and fifth line groups are centred this far left and right of the screen's middle.
constexpr float kLayerOffset = 0.25f;

enum Align : unsigned { kLeft = 0, kCentre = 1, kRight = 2 };

// The bezel texture is opaque; blending it only costs a software rasteriser time.
void DrawBezel(ISystem* system, int32_t texture, int width, int height) {
    // The blend state is restored afterwards, so the caller's setting is unchanged.
    const GLboolean blending = glIsEnabled(GL_BLEND);
    if (blending) glDisable(GL_BLEND);
    DrawFuncs::drawPanelTexture(system, texture, width, height);
    if (blending) glEnable(GL_BLEND);
}

bool SameLine(const DataPEXLine& a, const DataPEXLine& b) {
    // The small-font mask and colour arrays are compared bytewise over their full fixed size.
    return a.label == b.label && a.text == b.text && std::memcmp(a.smallFont, b.smallFont, sizeof(a.smallFont)) == 0 &&
           std::memcmp(a.textColour, b.textColour, sizeof(a.textColour)) == 0 &&
           std::memcmp(a.backColour, b.backColour, sizeof(a.backColour)) == 0;
}

// Any differing field counts as a new image; equal images cause no swap and no version bump, which
// keeps the kept texture usable.
bool SameImage(const DataPEX& a, const DataPEX& b) {
    if (a.scratchpad != b.scratchpad || a.pageNumber != b.pageNumber || a.pageCount != b.pageCount ||
        a.execLight != b.execLight || a.messageLight != b.messageLight || !SameLine(a.titleLine, b.titleLine))
        return false;
    for (int i = 0; i < kDataPEXLines; ++i)
        if (!SameLine(a.lines[i], b.lines[i])) return false;
    return true;
}

}  // namespace

PEXScreen::PEXScreen(ISystem* system, int side, UI::Clock clock)
    : system(system), side(side), container(std::move(clock)) {
    // Without a system no fonts are fetched, and DrawScreen returns at once while screenFont is
    // null.
    if (system) {
        screenFont = system->GetFont(kScreenFont);
        lampFont = system->GetFont(kLampFont);
    }
    IInput* input = system ? system->GetInput() : nullptr;
    keys.reserve(kKeyCount);
    for (int i = 0; i < kKeyCount; ++i) {
        const KeyPlace& place = Keypad()[i];
        // Only the CLR slot gets a ClearKey so it can report a hold; keys keeps Keypad()'s order,
        // which PollKeys relies on to map an index back to its code.
        std::unique_ptr<UI::Button> key = i == kClearKeyIndex ? std::make_unique<ClearKey>(&container, input)
                                                              : std::make_unique<UI::Button>(&container, input);
        key->shape = place.circle ? UI::Button::kCircle : UI::Button::kRectangle;
        key->x = place.x;
        key->y = place.y;
        key->width = place.width;
        key->height = place.height;
        // A circle's radius is its width, as in KeyPlace.
        key->radius = place.width;
        keys.push_back(std::move(key));
    }
    // Room for one box per cell of every line's label and text.
    boxes.reserve(kDataPEXLines * 2 * kColumns);
}

void PEXScreen::Step() {
    if (!system) return;
    // Only this thread writes `screen`, so it may compare without the lock.
    incoming = screen;
    DataPEXScreenRequest request{0, &incoming};
    // The request struct is passed through GetData's void** parameter by casting its address;
    // GetData's result is not checked.
    system->GetData(side == 1 ? kDataPEXScreenFirstOfficer : kDataPEXScreenCaptain, reinterpret_cast<void**>(&request));
    if (SameImage(incoming, screen)) return;
    std::unique_lock<std::shared_mutex> guard(screenLock);
    // Readers under the shared lock see either the whole old image or the whole new one, and the
    // version bump makes the kept texture stale.
    std::swap(screen, incoming);
    ++screenVersion;
}

DataPEX PEXScreen::Screen() const {
    // Hands back a copy taken under the shared lock, so the caller holds no lock afterwards.
    std::shared_lock<std::shared_mutex> guard(screenLock);
    return screen;
}

void PEXScreen::Draw(const DisplayInfo& info) {
    std::lock_guard<std::mutex> guard(drawing);
    // An empty window is skipped before the division by height below.
    if (info.width <= 0 || info.height <= 0) return;
    DrawFuncs::setupViewport(info.x, info.y, info.width, info.height);
    container.trackViewport(info.x, info.y, info.width, info.height);
    aspect = static_cast<float>(info.width) / static_cast<float>(info.height);
    // textureAsked is set before the load, so the texture is requested once per unit whether or
    // not it loads.
    if (!textureAsked && system) {
        textureAsked = true;
        texture = system->LoadTexture("Data/tex/FANS_MPEX.tex");
    }
    DrawBezel(system, texture, info.width, info.height);
    // Keys are polled after the container tracks this frame's viewport, so hit tests use the
    // current window.
    PollKeys();
    {
        // The lamps read screen under the shared lock because Step may swap it at any time.
        std::shared_lock<std::shared_mutex> reading(screenLock);
        DrawLamps(screen);
    }
    // The screen window is cut from the panel by fractions, truncated toward zero: for a 652 px
    // wide window, left = trunc(0.1622 × 652) = 105 and width = trunc(0.6796 × 652) = 443.
    const int left = info.x + static_cast<int>(std::trunc(kScreenLeft * static_cast<float>(info.width)));
    const int bottom = info.y + static_cast<int>(std::trunc(kScreenBottom * static_cast<float>(info.height)));
    const int width = static_cast<int>(std::trunc(kScreenWidth * static_cast<float>(info.width)));
    const int height = static_cast<int>(std::trunc(kScreenHeight * static_cast<float>(info.height)));
    DrawFuncs::setupViewport(left, bottom, width, height);
    DrawScreen(left, bottom, width, height);
}

bool PEXScreen::ShowKeptScreen(int x, int y, int width, int height) {
    const void* context = CurrentContext();
    {
        std::shared_lock<std::shared_mutex> reading(screenLock);
        // The kept texture is used only for the same context, the same rectangle and the version
        // it was drawn from; screenVersion is read under the lock that Step bumps it under.
        if (!kept.valid || kept.context != context || kept.x != x || kept.y != y || kept.width != width ||
            kept.height != height || kept.version != screenVersion)
            return false;
    }
    // Attributes and both matrices are pushed here and popped below, so the caller's GL state
    // comes back unchanged.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Window pixels over the viewport: texel centres fall on pixel centres.
    glOrtho(x, x + width, y, y + height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, kept.texture);
    // GL_REPLACE shows the texel colours as they are, ignoring the current colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    // Texture row 0 is the window's bottom row, because glCopyTexImage2D copies from the lower
    // left, so the quad puts texture (0,0) at (x, y) and the image stays upright.
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(x, y);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(x + width, y);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(x + width, y + height);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(x, y + height);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    return true;
}

void PEXScreen::KeepScreen(int x, int y, int width, int height) {
    // A multisampled frame would come back resolved; keep nothing there.
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    const void* context = CurrentContext();
    // With multisampling or no current context nothing is kept, and the next DrawScreen renders
    // the text again.
    if (sampleBuffers != 0 || !context) {
        kept.valid = false;
        return;
    }
    GLint binding = 0;
    // The current binding is saved here and rebound after the copy, so the caller's texture state
    // is unchanged.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    // One name for every window: the contexts share their textures.
    if (kept.texture == 0) glGenTextures(1, &kept.texture);
    glBindTexture(GL_TEXTURE_2D, kept.texture);
    // Nearest filtering and edge clamping let the one-to-one copy come back pixel for pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, x, y, width, height, 0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(binding));
    // kept.version is set by DrawScreen after this returns, to the version it read.
    kept.context = context;
    kept.x = x;
    kept.y = y;
    kept.width = width;
    kept.height = height;
    kept.valid = true;
}

void PEXScreen::SendKey(int32_t code) {
    // The code goes to the captain's key id unless side is 1.
    if (system) system->SetData(side == 1 ? kDataPEXKeyFirstOfficer : kDataPEXKeyCaptain, &code);
}

void PEXScreen::PollKeys() {
    for (int i = 0; i < kKeyCount; ++i) {
        const int event = keys[i]->update();
        // While CLR is held past its delay it sends clear-all at every poll; a fresh press of any
        // key, CLR included, sends that key's own code.
        if (i == kClearKeyIndex && event == ClearKey::kHeld)
            SendKey(kPEXKeyClearAll);
        else if (event == UI::kButtonPressed)
            SendKey(Keypad()[i].code);
    }
}

// Coordinates are panel units in the panel viewport that Draw set up.
void PEXScreen::DrawLamps(const DataPEX& image) {
    if (image.execLight) {
        DrawFuncs::setColor(DrawFuncs::kColorGreen);
        glBegin(GL_QUADS);
        glVertex2f(kExecLampLeft, kExecLampTop);
        glVertex2f(kExecLampLeft, kExecLampBottom);
        glVertex2f(kExecLampRight, kExecLampBottom);
        glVertex2f(kExecLampRight, kExecLampTop);
        glEnd();
    }
    if (image.messageLight) {
        DrawFuncs::TextBatch batch;
        DrawFuncs::setColor(DrawFuncs::kColorWhite);
        // MSG is written downwards, one letter per y in kMessageLampY.
        const char* letters[3] = {"M", "S", "G"};
        for (int i = 0; i < 3; ++i)
            DrawFuncs::glPrint(lampFont, kLampLetterSize, kMessageLampX, kMessageLampY[i], DrawFuncs::kTextCenterX, "%s",
                               letters[i]);
    }
}

void PEXScreen::DrawScreen(int x, int y, int width, int height) {
    // With no window or font nothing is drawn and kept is left as it was.
    if (width <= 0 || height <= 0 || !screenFont) return;
    if (ShowKeptScreen(x, y, width, height)) return;
    uint64_t drawnVersion = 0;
    // aspect is switched to the screen window's own ratio for text layout and put back to the
    // panel's before returning.
    const float panelAspect = aspect;
    aspect = static_cast<float>(width) / static_cast<float>(height);
    // Every column gets the same advance: the width left after both margins, split into kColumns
    // cells.
    const float advance = (aspect - 2.0f * kMargin) / static_cast<float>(kColumns);
    std::fill(advances, advances + kColumns, advance);
    boxes.clear();
    {
        std::shared_lock<std::shared_mutex> reading(screenLock);
        // The version is read under the same lock as the image drawn, so the kept texture is
        // labelled with the version it really shows, even if Step swaps just after.
        drawnVersion = screenVersion;
        DrawFuncs::TextBatch batch;
        const DataPEXLine& title = screen.titleLine;
        WriteText(title.text.data(), title.text.size(), aspect / 2.0f, kTitleY, kCentre, nullptr, title.textColour,
                  title.backColour, true);
        char counter[32];
        // A negative snprintf result is clamped to zero characters below.
        const int counterLength = snprintf(counter, sizeof(counter), "%d/%d", screen.pageNumber, screen.pageCount);
        WriteText(counter, static_cast<size_t>(std::max(counterLength, 0)), aspect - kCounterInset, kTitleY, kRight,
                  nullptr, nullptr, nullptr, false);
        for (int r = 0; r < kDataPEXRows; ++r) {
            const float labelY = kRowPitch * static_cast<float>(r) + kLabelOffset;
            const float textY = kRowPitch * static_cast<float>(r) + kTextOffset;
            WriteRecord(screen.lines[12 + r], aspect / 2.0f, kCentre, labelY, textY);
            WriteRecord(screen.lines[r], kMargin, kLeft, labelY, textY);
            WriteRecord(screen.lines[6 + r], aspect - kMargin, kRight, labelY, textY);
            WriteRecord(screen.lines[18 + r], aspect / 2.0f - kLayerOffset, kCentre, labelY, textY);
            WriteRecord(screen.lines[24 + r], aspect / 2.0f + kLayerOffset, kCentre, labelY, textY);
        }
        WriteText(screen.scratchpad.data(), screen.scratchpad.size(), kMargin, kScratchpadY, kLeft, nullptr, nullptr,
                  nullptr, true);
    }
    // Boxes are drawn after the text and outside the lock, from the positions gathered while
    // writing.
    DrawBoxes();
    aspect = panelAspect;
    // The copy is taken after the boxes, so the kept image includes them.
    KeepScreen(x, y, width, height);
    kept.version = drawnVersion;
}

void PEXScreen::WriteRecord(const DataPEXLine& record, float x, unsigned align, float labelY, float textY) {
    // Labels use the small size and the default white on black, because no mask is given and large
    // is false.
    WriteText(record.label.data(), record.label.size(), x, labelY, align, nullptr, nullptr, nullptr, false);
    WriteText(record.text.data(), record.text.size(), x, textY, align, record.smallFont, record.textColour,
              record.backColour, true);
}

void PEXScreen::WriteText(const char* text, size_t length, float x, float y, unsigned align, const uint8_t* smallFont,
                          const int32_t* textColour, const int32_t* backColour, bool large) {
    // Text is cut to kColumns characters; empty text draws nothing and adds no boxes.
    const int count = static_cast<int>(std::min<size_t>(length, kColumns));
    if (count == 0) return;
    for (int i = 0; i < count; ++i) {
        // A per-character mask, when given, overrides `large`.
        const bool small = smallFont ? smallFont[i] != 0 : !large;
        sizes[i] = small ? kSmallSize : kLargeSize;
        textColours[i] = textColour ? static_cast<unsigned>(textColour[i]) : DrawFuncs::kColorWhite;
        backColours[i] = backColour ? static_cast<unsigned>(backColour[i]) : DrawFuncs::kColorBlack;
        characters[i] = text[i];
    }
    // characters needs room for kColumns + 1 bytes to hold this terminator.
    characters[count] = '\0';
    // All advances are equal, so advance × count is the text width: 10 characters at 0.08 make
    // 0.8, and centred on 1.0 they start at 0.6.
    const float width = advances[0] * static_cast<float>(count);
    if (align == kCentre) x -= width / 2.0f;
    if (align == kRight) x -= width;
    // The box is drawn by the unit rather than recompiled into the font's lists, which every
    // context and plug-in shares; the writer skips byte 255 (no glyph) with its advance.
    for (int i = 0; i < count; ++i) {
        // Each '@' is recorded as a box at its own cell's x with that cell's size and colours.
        if (characters[i] != '@') continue;
        boxes.push_back({x + advances[0] * static_cast<float>(i), y, sizes[i], static_cast<int32_t>(textColours[i]),
                         static_cast<int32_t>(backColours[i])});
        characters[i] = static_cast<char>(0xff);
    }
    DrawFuncs::glPrintExt(screenFont, x, y, 0, characters, count, sizes, advances, backColours, textColours);
}

void PEXScreen::DrawBoxes() {
    // A font height of zero or less would make the scale divide by zero, so nothing is drawn then.
    if (boxes.empty() || !(screenFont->nominalHeight > 0.0f)) return;
    const GlyphMetrics& at = screenFont->filledMetrics[static_cast<unsigned char>('@')];
    // Two draws for all boxes: a software rasteriser pays per draw far more than per box.
    glBegin(GL_QUADS);
    for (const Box& box : boxes) {
        // Scales the '@' glyph's filled cell from the font's nominal height to this box's size.
        const float scale = box.size / screenFont->nominalHeight;
        const float cellWidth = at.blackBoxX * scale;
        const float cellHeight = at.blackBoxY * scale;
        DrawFuncs::setColor(static_cast<unsigned>(box.backColour));
        // y grows downward, so the box rises from the baseline by subtracting its height.
        glVertex2f(box.x, box.baseline);
        glVertex2f(box.x + cellWidth, box.baseline);
        glVertex2f(box.x + cellWidth, box.baseline - cellHeight);
        glVertex2f(box.x, box.baseline - cellHeight);
    }
    glEnd();
    glBegin(GL_LINES);
    for (const Box& box : boxes) {
        const float scale = box.size / screenFont->nominalHeight;
        // The outline is 1.1 times the fill's width and 0.9 times its height.
        const float left = box.x, right = box.x + 1.1f * at.blackBoxX * scale;
        const float bottom = box.baseline, top = box.baseline - 0.9f * at.blackBoxY * scale;
        DrawFuncs::setColor(static_cast<unsigned>(box.textColour));
        // Five corners close the square; each of the four sides is sent as one GL_LINES pair.
        const float corners[5][2] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}, {left, bottom}};
        for (int side = 0; side < 4; ++side) {
            glVertex2f(corners[side][0], corners[side][1]);
            glVertex2f(corners[side + 1][0], corners[side + 1][1]);
        }
    }
    glEnd();
}

}  // namespace Pex
