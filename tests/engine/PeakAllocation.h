#pragma once
// The most memory a piece of code holds at once, measured by counting what operator new hands
// out in this test program (PeakAllocation.cpp replaces the global operators). Only the test
// program that compiles PeakAllocation.cpp counts; it measures one thread at a time.

#include <cstddef>

namespace slipway::test {

class PeakAllocation {
  public:
    // Starts measuring from what is held now.
    PeakAllocation();
    PeakAllocation(const PeakAllocation&) = delete;
    PeakAllocation& operator=(const PeakAllocation&) = delete;

    // The most bytes held at once since construction, beyond what was held then.
    std::size_t peak() const;
    // Whether operator new is counted at all in this program.
    static bool counting();

  private:
    std::size_t start_;
};

}  // namespace slipway::test
