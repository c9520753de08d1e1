// The preferences key every foundation test runs with (set through the run-time override before
// any test starts), so tests can check stored values with OpenSSL directly.
#pragma once

inline constexpr char kTestPrefsKey[] = "TestKey0123456789abcdefghijKLMNO";
