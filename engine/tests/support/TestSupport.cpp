// Shared support for the tests of every folder (frame stepping, log capture, loopback server).
namespace engine::testing {
int SupportVersion() {
    return 1;
}
}  // namespace engine::testing
