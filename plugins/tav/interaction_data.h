// The three operations the instructor web server calls on the instructor station while it
// serves a request, all on the server thread.
#pragma once

#include <string>

namespace Tav {

class InteractionData {
public:
    virtual ~InteractionData() = default;
    /// Reads a command query (what follows "/?"); false when no command could be read.
    virtual bool DecodeRequest(const std::string& query) = 0;
    /// The XML reply body for the command last decoded; may be empty.
    virtual std::string BuildResponse() = 0;
    /// Rewrites a request path (already checked to stay inside the web root) into the file path
    /// to serve, without the stored-file suffix.
    virtual void ResolvePath(std::string& path) = 0;
};

}  // namespace Tav
