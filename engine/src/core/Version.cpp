// Placeholder so the engine library has a translation unit before its runtime lands.
namespace engine {
const char* EngineVersion() {
    return "0.1.0";
}
}  // namespace engine
