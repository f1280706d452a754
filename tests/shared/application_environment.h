#pragma once
// One Qt application object for a whole test program, made before the
// first test and gone after the last.

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace zelk {

template <class TApplication>
class TApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { FApp = std::make_unique<TApplication>(FArgc, FArgv.data()); }
    void TearDown() override { FApp.reset(); }

private:
    char FName[5] = "test";
    int FArgc = 1;
    std::array<char*, 2> FArgv{FName, nullptr};
    std::unique_ptr<TApplication> FApp;
};

}  // namespace zelk
