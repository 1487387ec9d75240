/*
 * Formats log lines and routes each one to either the sink that UQ3DSetLogSink installed or to
 * syslog. UQ3DLog builds the prefixed line and hands it to UQ3DLogRawLine. That function holds
 * sinkMutex while the sink runs, so sink calls never overlap and a sink replacement waits for any
 * line in progress.
 */
#include "geometry/uq3d_log.h"

#include <syslog.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

std::mutex sinkMutex;
UQ3DLogSink installedSink;  // empty: the system log

// Unknown levels map to LOG_INFO, matching the INFO fallback in UQ3DLogLevelName.
int syslogPriority(int level) {
    switch (level) {
    case UQ3DLogLevelDebug: return LOG_DEBUG;
    case UQ3DLogLevelWarn: return LOG_WARNING;
    case UQ3DLogLevelError: return LOG_ERR;
    default: return LOG_INFO;
    }
}

std::string formatMessage(const char* format, va_list args) {
    va_list measure;
    // vsnprintf consumes a va_list, so the measuring pass uses a copy and args stays usable for
    // the second pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) return format;  // an encoding error: keep the raw format rather than nothing
    // One extra byte for the terminator vsnprintf writes; the string itself takes only length
    // bytes.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

std::string_view UQ3DLogLevelName(int level) {
    switch (level) {
    case UQ3DLogLevelDebug: return "DEBUG";
    case UQ3DLogLevelWarn: return "WARN ";
    case UQ3DLogLevelError: return "ERROR";
    default: return "INFO ";
    }
}

void UQ3DLog(int level, const char* format, ...) {
    std::string message;
    if (format) {
        va_list args;
        va_start(args, format);
        message = formatMessage(format, args);
        va_end(args);
    } else {
        message = "<nil message>";
    }
    std::string line = "UQ3D : ";
    line += UQ3DLogLevelName(level);
    line += " : ";
    line += message;
    UQ3DLogRawLine(level, line);
}

void UQ3DLogRawLine(int level, std::string_view line) {
    std::lock_guard lock(sinkMutex);
    if (installedSink) {
        // Runs under sinkMutex, so a sink that logged would lock it again on the same thread.
        installedSink(level, line);
        return;
    }
    UQ3DSystemLogSink(level, line);
}

void UQ3DSystemLogSink(int level, std::string_view line) {
    // %.*s limits output to the view's size, because a string_view need not end in a null byte.
    syslog(syslogPriority(level), "%.*s", static_cast<int>(line.size()), line.data());
}

UQ3DLogSink UQ3DSetLogSink(UQ3DLogSink sink) {
    std::lock_guard lock(sinkMutex);
    UQ3DLogSink previous = std::move(installedSink);
    installedSink = std::move(sink);
    return previous;
}
