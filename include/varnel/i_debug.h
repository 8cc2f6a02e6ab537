// The log sink: one finished log line in, appended to Log.txt out.
// The host owns the sink that matters; plug-ins adopt it in OnLoad.
#pragma once

class IDebug {
public:
    /// Appends one finished, zero-terminated line (time stamp, level and CRLF included).
    virtual void Write(const char* line) = 0;

protected:
    ~IDebug() = default;
};
