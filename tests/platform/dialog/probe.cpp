/*
 * Gives the dialog tests a recording control and a way to run code inside a program on the
 * headless device. StartDevice must come first: it starts the device, forgets earlier probes and
 * registers the class whose procedure fills the per-window records that SelectAllCount reads.
 * RunWithSteps passes its body to the program's entry point through file-level variables, so runs
 * cannot be nested.
 */
#include "probe.h"

#include <map>

namespace ce::testing {
namespace {

struct ProbeState {
    WPARAM check = 0;
    int selectAll = 0;
};

std::map<HWND, ProbeState>& Probes() {
    static std::map<HWND, ProbeState> probes;
    return probes;
}

LRESULT CALLBACK ProbeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            return GetWindowLongW(window, GWL_STYLE) & 0xFF;
        case BM_GETCHECK:
            // A probe that was never checked gets a zeroed record here, so it answers 0.
            return static_cast<LRESULT>(Probes()[window].check);
        case BM_SETCHECK:
            Probes()[window].check = wParam;
            return 0;
        case EM_SETSEL:
            ++Probes()[window].selectAll;
            return 0;
        case WM_NCDESTROY:
            // The record goes with its window, so a later window with the same handle value starts
            // afresh.
            Probes().erase(window);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The entry point is a plain function that cannot capture, so the body reaches it through this
// pointer, which is valid only during a run.
std::function<INT_PTR()>* runBody = nullptr;
INT_PTR runResult = 0;

int WINAPI RunEntry(HINSTANCE, HINSTANCE, LPWSTR, int) {
    runResult = (*runBody)();
    return 0;
}

}  // namespace

void StartDevice(const char* profile) {
    headless::Start(profile);
    Probes().clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = ProbeProcedure;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"Probe";
    RegisterClassW(&wc);
}

int SelectAllCount(HWND probe) {
    return Probes()[probe].selectAll;
}

LPCDLGTEMPLATEW Template(int id) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_DIALOG);
    return static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(nullptr, found)));
}

INT_PTR RunWithSteps(const std::function<INT_PTR()>& body,
                     std::vector<std::function<void()>> steps) {
    std::function<INT_PTR()> copy = body;
    runBody = &copy;
    runResult = 0;
    headless::RunProgram(RunEntry, std::move(steps));
    runBody = nullptr;
    return runResult;
}

}  // namespace ce::testing
