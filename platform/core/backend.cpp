#include "core/backend.h"

#include <cstdio>
#include <cstdlib>

namespace ce::core {
namespace {
std::unique_ptr<Backend>& Current() {
    static std::unique_ptr<Backend> backend;
    return backend;
}
BackendMaker& DefaultMaker() {
    static BackendMaker make = nullptr;
    return make;
}
}  // namespace

Backend& CurrentBackend() {
    if (!Current()) {
        if (!DefaultMaker()) {
            // The device is wired before main; reaching this is a build without the wiring.
            std::fputs("device: no backend registered\n", stderr);
            std::abort();
        }
        Current() = DefaultMaker()();
    }
    return *Current();
}

void SetBackend(std::unique_ptr<Backend> backend) {
    Current() = std::move(backend);
}

void SetDefaultBackend(BackendMaker make) {
    DefaultMaker() = make;
}

}  // namespace ce::core
