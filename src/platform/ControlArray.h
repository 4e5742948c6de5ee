#pragma once
// A control array of a window: elements lo..hi, each created on demand. Indexing outside the bounds or an
// element that was never created throws std::out_of_range, the run-time error the system would raise.
#include <stdexcept>
#include <vector>

template <class T> class ControlArray {
  public:
    ControlArray(int lo, int hi) : m_lo(lo), m_items(static_cast<size_t>(hi - lo + 1), nullptr) {}

    T* operator[](int i) const {
        T* c = slot(i);
        if (!c) throw std::out_of_range("control array element not loaded");
        return c;
    }
    // True when i is within the bounds and its element exists.
    bool Has(int i) const { return inBounds(i) && m_items[static_cast<size_t>(i - m_lo)] != nullptr; }
    void Set(int i, T* c) {
        if (!inBounds(i)) throw std::out_of_range("control array index");
        m_items[static_cast<size_t>(i - m_lo)] = c;
    }
    int LBound() const { return m_lo; }
    int UBound() const { return m_lo + static_cast<int>(m_items.size()) - 1; }

  private:
    bool inBounds(int i) const { return i >= m_lo && i <= UBound(); }
    T* slot(int i) const {
        if (!inBounds(i)) throw std::out_of_range("control array index");
        return m_items[static_cast<size_t>(i - m_lo)];
    }
    int m_lo;
    std::vector<T*> m_items;
};
