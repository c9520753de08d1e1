// One line of the tester console (a captured log message or a replayed file line) and the
// console's message containers. Plain records; main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/diag/Debug.h"
#include "tester/output/Buffer.h"

namespace Velloran::TesterGUI::Output {

struct ConsoleMessage {
    std::string message;     // the text exactly as logged (masked, see OutputPanel)
    std::string stackTrace;  // always empty: the console keeps no stack traces
    engine::LogType type = engine::LogType::Log;
    int32_t sequenceNumber = 0;
};

class MessageList : public LimitedList<ConsoleMessage> {
public:
    MessageList(int32_t cap, int32_t overlap) : LimitedList(cap, overlap) {}
    // An unlimited list of one plain message per line, numbered from 1 in order.
    explicit MessageList(const std::vector<std::string>& lines);
};

class MessageBuffer : public Buffer<ConsoleMessage> {
public:
    explicit MessageBuffer(int32_t size) : Buffer(size) {}
};

}  // namespace Velloran::TesterGUI::Output
