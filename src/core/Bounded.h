// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

// Fixed-size tables indexed 0..Last inclusive; every index is checked in debug builds.
template <typename T, int Last> class Rows {
  public:
    T& operator()(int i) {
        assert(i >= 0 && i <= Last);
        return items_[std::size_t(i)];
    }
    const T& operator()(int i) const {
        assert(i >= 0 && i <= Last);
        return items_[std::size_t(i)];
    }

  private:
    // Last is itself an index, hence the one item more; the braces start numbers at 0.
    std::array<T, std::size_t(Last) + 1> items_{};
};

template <typename T, int Last> class Grid {
  public:
    T& operator()(int row, int col) {
        assert(row >= 0 && row <= Last && col >= 0 && col <= Last);
        // Row by row: with Last = 4 a side is 5, and (2, 3) is item 13.
        return cells_[std::size_t(row) * Side + std::size_t(col)];
    }
    T operator()(int row, int col) const {
        assert(row >= 0 && row <= Last && col >= 0 && col <= Last);
        return cells_[std::size_t(row) * Side + std::size_t(col)];
    }
    // For asking before a call, since the accessors only assert: with Last = 4, column 5 of row 2
    // would be item 15, which is (3, 0).
    static constexpr bool contains(int row, int col) {
        return row >= 0 && row <= Last && col >= 0 && col <= Last;
    }

  private:
    static constexpr std::size_t Side = std::size_t(Last) + 1;
    std::array<T, Side * Side> cells_{};
};
