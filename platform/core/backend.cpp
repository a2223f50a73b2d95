#include "core/backend.h"

#include "backend/backends.h"

namespace ce::core {
namespace {
std::unique_ptr<Backend>& Current() {
    static std::unique_ptr<Backend> backend;
    return backend;
}
}  // namespace

Backend& CurrentBackend() {
    if (!Current()) {
        Current() = backend::MakeHeadless();
    }
    return *Current();
}

void SetBackend(std::unique_ptr<Backend> backend) {
    Current() = std::move(backend);
}

}  // namespace ce::core
