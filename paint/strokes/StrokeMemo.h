#pragma once
// A tool's stroke state as bytes, kept value by value and put back in the
// order it was kept: what a provisional end is taken back to. Each class
// names its values once, in one pass that either keeps or puts back,
// whichever way the memo was started.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "foundation/Error.h"
#include "foundation/gCArray.h"

class CStrokeMemo {
public:
    // Empties the memo and starts keeping.
    void StartKeeping() {
        m_Bytes.RemoveAll();
        m_nRead = 0;
        m_fFailed = false;
        m_fPuttingBack = false;
    }
    // Starts putting back from the first value kept.
    void StartPuttingBack() {
        m_nRead = 0;
        m_fPuttingBack = true;
    }
    // Lets what is kept go.
    void Clear() { StartKeeping(); }
    // Whether a value could not be kept (no room) or put back (a read past
    // what was kept, or an array that could not take its size): the memo
    // cannot be trusted.
    bool Failed() const { return m_fFailed; }

    // Keeps or puts back a plain value (an array of them included).
    template <class T> void Pass(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        PassBytes(&value, sizeof(T));
    }
    // Keeps the array's size and its elements from index `from` on, or
    // puts them back, the array at its kept size; the elements before
    // `from` are left as they are.
    template <class T> void PassTail(gCArray<T>& a, int32_t from) {
        static_assert(std::is_trivially_copyable_v<T>);
        int32_t size = a.GetSize();
        from = from < 0 ? 0 : (from > size ? size : from);
        Pass(size);
        Pass(from);
        if (m_fFailed) {
            return;
        }
        if (m_fPuttingBack &&
            (from < 0 || from > size || from > a.GetSize() || a.SetSize(size) != eNoError)) {
            m_fFailed = true;
            return;
        }
        PassBytes(a.GetData() + from, size_t(size - from) * sizeof(T));
    }

private:
    void PassBytes(void* value, size_t count) {
        if (count == 0 || m_fFailed) {
            return;
        }
        if (m_fPuttingBack) {
            if (count > size_t(m_Bytes.GetSize() - m_nRead)) {
                m_fFailed = true;
                return;
            }
            std::memcpy(value, m_Bytes.GetData() + m_nRead, count);
            m_nRead += int32_t(count);
            return;
        }
        const int32_t at = m_Bytes.GetSize();
        if (count > size_t(INT32_MAX - at) ||
            m_Bytes.SetSize(at + int32_t(count), kGrowBy) != eNoError) {
            m_fFailed = true;
            return;
        }
        std::memcpy(m_Bytes.GetData() + at, value, count);
    }

    static constexpr int32_t kGrowBy = 8192;
    gCArray<uint8_t> m_Bytes;
    int32_t m_nRead = 0;
    bool m_fFailed = false;
    bool m_fPuttingBack = false;
};
