// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

// Fixed-width records, never changed once made: either built here (from a vector) or lying in
// bytes read elsewhere (an index file read whole), which `held` keeps for as long as any copy
// lives.
template <typename T> class Records {
  public:
    Records() = default;
    explicit Records(std::vector<T> built) {
        auto owned = std::make_shared<const std::vector<T>>(std::move(built));
        records_ = std::span<const T>(*owned);
        held_ = std::move(owned);
    }
    Records(std::span<const T> records, std::shared_ptr<const void> held)
        : records_(records), held_(std::move(held)) {}

    size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    const T* data() const { return records_.data(); }
    const T& operator[](size_t i) const { return records_[i]; }
    const T& front() const { return records_.front(); }
    const T& back() const { return records_.back(); }
    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }

  private:
    std::span<const T> records_;
    std::shared_ptr<const void> held_;
};
