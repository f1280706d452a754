#pragma once
// The two STEP 7 targets. They share the statement writer TStep7 and the
// program entry TProgramEntry_Step7 and differ only in the limits of their
// processors: memory markers, timers, counters and block numbers. The
// language switch builds S7-300 resources with TProgramEntry_S7_300 and
// S7-400 resources with TProgramEntry_S7_400.
//
// The highest DB number is answered by the program entry on S7-300 and by
// the statement writer on S7-400; asking the other one raises
// EAbstractError.

#include "translator/targets/step7/step7_program_entry.h"
#include "translator/targets/step7/step7_writer.h"

namespace zelk {

class TS7_300 : public TStep7 {
public:
    using TStep7::TStep7;
    std::string ErsterMerkerHardware() const override;
    std::string LetzterMerkerHardware() const override;
    std::int32_t MaxCounter() const override { return 64; }
    std::int32_t MaxTimer() const override { return 128; }
    std::int32_t MaxFB_FC_Nr() const override { return 127; }
};

class TS7_400 : public TStep7 {
public:
    using TStep7::TStep7;
    std::string ErsterMerkerHardware() const override;
    std::string LetzterMerkerHardware() const override;
    std::int32_t MaxCounter() const override { return 64; }
    std::int32_t MaxTimer() const override { return 255; }
    std::int32_t MaxFB_FC_Nr() const override { return 4999; }
    std::int32_t MaxDB_Nr() const override { return 5999; }
};

class TProgramEntry_S7_300 : public TProgramEntry_Step7 {
public:
    using TProgramEntry_Step7::TProgramEntry_Step7;
    TSprache0Class GetPrapTypeSprachClass() const override { return TSprache0Class::Of<TS7_300>(); }
    std::int32_t MaxDB_Nr() const override { return 127; }
};

class TProgramEntry_S7_400 : public TProgramEntry_Step7 {
public:
    using TProgramEntry_Step7::TProgramEntry_Step7;
    TSprache0Class GetPrapTypeSprachClass() const override { return TSprache0Class::Of<TS7_400>(); }
};

}  // namespace zelk
