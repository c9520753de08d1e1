// Countdown texts: "m:ss" of a time in whole minutes and the seconds within the minute, at least
// one digit of minutes and two of seconds ("4:05" for 245 s, "62:05" for 3,725 s). A negative time
// shows its sign on both parts, as the components of a negative time span do ("0:-01").
#pragma once

#include <cstdint>
#include <string>

namespace TimeText {

std::string MinutesSeconds(int64_t totalSeconds);
// Whole seconds of the time, the fraction dropped towards zero.
std::string MinutesSeconds(double seconds);

}  // namespace TimeText
