#pragma once
// The geometry kit's log line: "UQ3D : <LEVEL> : <message>".
//
// Lines go to a sink, which by default is the system log (syslog). Tests and tools may install
// their own sink; the sink is process-wide and guarded, so any thread may log.

#include <functional>
#include <string>
#include <string_view>

enum UQ3DLogLevel : int {
    UQ3DLogLevelDebug = 0,
    UQ3DLogLevelInfo = 1,
    UQ3DLogLevelWarn = 2,
    UQ3DLogLevelError = 3,
};

// The five-character level name: "DEBUG", "INFO ", "WARN ", "ERROR"; any other level is "INFO ".
std::string_view UQ3DLogLevelName(int level);

// Formats the message printf-style and writes "UQ3D : <LEVEL> : <message>" to the sink.
// A null format writes "<nil message>" as the message.
void UQ3DLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes one line to the sink as it stands, without the kit's prefix.
void UQ3DLogRawLine(int level, std::string_view line);

// Receives every finished line together with the level it was logged at.
using UQ3DLogSink = std::function<void(int level, std::string_view line)>;

// The default sink: writes the line to the system log at the level's priority.
void UQ3DSystemLogSink(int level, std::string_view line);

// Replaces the sink (it must not log itself); an empty function restores the system log. Returns the previous sink
// (empty when it was the system log).
UQ3DLogSink UQ3DSetLogSink(UQ3DLogSink sink);
