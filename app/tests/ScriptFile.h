#pragma once

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/input/InputScript.h"
#include "engine/storage/Resources.h"

// Writes a recorded script into the content folder (`path` under it), one event a line, so a change
// of the road reads as a change of lines. The step it was played at travels with it: at another
// the same input plays another road. True when the file was written whole.
inline bool WriteScriptFile(const std::string& path, const engine::InputScript& script, float step) {
    const engine::Json json = script.ToJson();
    std::ofstream file(engine::Resources::contentRoot() + "/" + path);
    char stepText[32];
    std::snprintf(stepText, sizeof stepText, "%.6f", static_cast<double>(step));
    file << "{\"frameCount\": " << json["frameCount"].dump() << ", \"step\": " << stepText << ", \"events\": [\n";
    for (size_t i = 0; i < json["events"].size(); ++i)
        file << " " << json["events"][i].dump() << (i + 1 < json["events"].size() ? ",\n" : "\n");
    file << "]}\n";
    return file.good();
}
