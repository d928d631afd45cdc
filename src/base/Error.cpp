#include "base/Error.h"

#include <backtrace.h>
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace Engine {
namespace {

void IgnoreError(void*, const char*, int) {}

backtrace_state* State() {
    static backtrace_state* state = backtrace_create_state(nullptr, /*threaded=*/1, IgnoreError, nullptr);
    return state;
}

struct Collector {
    std::string text;
    int frames = 0;
};

void KeepSymbol(void* aData, uintptr_t, const char* aName, uintptr_t, uintptr_t) {
    *static_cast<const char**>(aData) = aName;
}

/// A function's name as its source spells it: the debug information gives the linker's name for
/// functions that were not inlined. The programs keep only line tables (their full debug
/// information stays beside the objects), so the function comes from the symbol table when the
/// line tables name only the source line.
void AppendFunctionName(std::string& aOut, uintptr_t aPc, const char* aFunction) {
    if (!aFunction) backtrace_syminfo(State(), aPc, KeepSymbol, IgnoreError, static_cast<void*>(&aFunction));
    if (!aFunction) {
        aOut += "??";
        return;
    }
    int status = 0;
    char* readable = aFunction[0] == '_' && aFunction[1] == 'Z'
                         ? abi::__cxa_demangle(aFunction, nullptr, nullptr, &status)
                         : nullptr;
    aOut += readable && status == 0 ? readable : aFunction;
    std::free(readable);
}

int AddFrame(void* aData, uintptr_t aPc, const char* aFile, int aLine, const char* aFunction) {
    auto* out = static_cast<Collector*>(aData);
    if (aPc == 0 || out->frames >= 64) return 1;
    char line[64];
    if (aFunction || aFile) {
        AppendFunctionName(out->text, aPc, aFunction);
        if (aFile) {
            std::snprintf(line, sizeof line, ":%d", aLine);
            out->text += " (";
            out->text += aFile;
            out->text += line;
            out->text += ")";
        }
    } else {
        std::snprintf(line, sizeof line, "0x%llx", static_cast<unsigned long long>(aPc));
        out->text += line;
    }
    out->text += '\n';
    ++out->frames;
    return 0;
}

int AddPc(void* aData, uintptr_t aPc) {
    auto* pcs = static_cast<std::vector<uintptr_t>*>(aData);
    if (aPc == 0 || pcs->size() >= 64) return 1;
    pcs->push_back(aPc);
    return 0;
}

}  // namespace

/// Return addresses are cheap to take; naming them reads the program's debug information, which
/// the first time costs far more than most errors are worth, so it waits until someone asks.
struct Error::Stack {
    std::vector<uintptr_t> pcs;
    std::once_flag named;
    std::string text;
};

Error::Error(const std::string& aMessage, std::source_location aWhere)
    : std::runtime_error(aMessage), mWhere(aWhere), mStack(std::make_shared<Stack>()) {
    backtrace_simple(State(), 1, AddPc, IgnoreError, &mStack->pcs);
}

const std::string& Error::StackTrace() const {
    std::call_once(mStack->named, [this] {
        Collector out;
        for (uintptr_t pc : mStack->pcs) {
            const int before = out.frames;
            backtrace_pcinfo(State(), pc, AddFrame, IgnoreError, &out);
            if (out.frames == before) AddFrame(&out, pc, nullptr, 0, nullptr);  // nothing known of it
        }
        mStack->text = std::move(out.text);
    });
    return mStack->text;
}

std::string Error::CaptureStack(int aSkip) {
    Collector out;
    backtrace_full(State(), aSkip + 1, AddFrame, IgnoreError, &out);
    return out.text;
}

std::string DescribeException(const std::exception_ptr& aError) {
    try {
        if (aError) std::rethrow_exception(aError);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown exception";
}

std::string StackTraceOf(const std::exception_ptr& aError) {
    try {
        if (aError) std::rethrow_exception(aError);
    } catch (const Error& e) {
        return e.StackTrace();
    } catch (...) {
    }
    return {};
}

}  // namespace Engine
