// TellsInOrder: the lines of `story` appear in the event log's `lines` in that order (other lines
// may stand between them). On failure it says where the story stopped and prints what was told.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

inline ::testing::AssertionResult TellsInOrder(const std::vector<std::string>& lines,
                                               const std::vector<std::string>& story) {
    std::size_t next = 0;
    for (const std::string& line : lines)
        if (next < story.size() && line == story[next]) ++next;
    if (next == story.size()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "the story stops before \"" << story[next] << "\"; it told:";
    for (const std::string& line : lines) failure << "\n  " << line;
    return failure;
}
