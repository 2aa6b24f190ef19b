// Typing into a single-line edit field on the headless screen, each keystroke repainted as the
// screen would show it.
//
// KeystrokeAtLength/N: one character typed at the end of a field that holds N characters, and
// taken back with Backspace, so the length stays N; the time is for the pair.
// TypeSixtyThousand: 60,000 characters typed one by one into an empty field (what the field
// refuses beyond its limit included); typed_chars is how many it took. Unlimited: the same with
// the field's limit raised as far as it goes, so that it takes them all.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/win/WinCtrl.h"
#include "platform/win/WinUser.h"

namespace {

LRESULT ParentProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class EditField {
public:
    EditField() {
        m_previous = backend::Install(std::make_unique<backend::HeadlessBackend>(640, 480));
        win::RegisterStandardControls();
        WNDCLASS wc{};
        wc.lpfnWndProc = &ParentProcedure;
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = "EditBenchParent";
        if (!GetClassInfo(nullptr, wc.lpszClassName, nullptr)) RegisterClass(&wc);
        m_parent = CreateWindowEx(0, wc.lpszClassName, "Bench", WS_POPUP | WS_VISIBLE, 0, 0, 640,
                                  480, nullptr, nullptr, nullptr, nullptr);
        m_edit = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                                10, 10, 120, 22, m_parent, nullptr, nullptr, nullptr);
        SetActiveWindow(m_parent);
        SetFocus(m_edit);
        Pump();
    }
    ~EditField() {
        DestroyWindow(m_parent);
        Pump();
        backend::Install(std::move(m_previous));
    }
    EditField(const EditField&) = delete;
    EditField& operator=(const EditField&) = delete;

    HWND edit() const { return m_edit; }

    void Type(char c) const {
        SendMessage(m_edit, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 0);
        UpdateWindow(m_edit);
    }
    void Backspace() const {
        SendMessage(m_edit, WM_KEYDOWN, VK_BACK, 1);
        UpdateWindow(m_edit);
    }

private:
    static void Pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }

    std::unique_ptr<backend::Backend> m_previous;
    HWND m_parent = nullptr;
    HWND m_edit = nullptr;
};

void BM_KeystrokeAtLength(benchmark::State& state) {
    EditField field;
    const std::string text(std::size_t(state.range(0)), 'm');
    SetWindowText(field.edit(), text.c_str());
    SendMessage(field.edit(), EM_SETSEL, text.size(), LPARAM(text.size()));  // caret at the end
    UpdateWindow(field.edit());
    for (auto _ : state) {
        field.Type('w');
        field.Backspace();
    }
}

void BM_TypeSixtyThousand(benchmark::State& state) {
    for (auto _ : state) {
        EditField field;
        if (state.range(0)) SendMessage(field.edit(), EM_LIMITTEXT, 0, 0);
        for (int i = 0; i < 60'000; ++i) field.Type(char('a' + i % 26));
        state.counters["typed_chars"] = double(GetWindowTextLength(field.edit()));
    }
}

BENCHMARK(BM_KeystrokeAtLength)->Arg(100)->Arg(1000)->Arg(10'000)->Arg(30'000);
BENCHMARK(BM_TypeSixtyThousand)
    ->ArgName("unlimited")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
