#pragma once
// The declarations around the online presentation attachment of Structured
// Text (st_stream.cpp): the working variables the attachment uses, as the
// declaration writer declares them and the attachment removes the ones it
// did not need, and the stream array and offsets as members reach them.

#include "shared/domain_enums.h"

#include <string>

namespace zelk::st_stream {

inline constexpr char kByteIndex[] = "ByteIndex:INT; (*automatically inserted*)";
inline constexpr char k16BitChange[] = "OnlPres16BitChange:WORD; (*automatically inserted*)";
inline constexpr char k32BitChange[] = "OnlPres32BitChange:DWORD; (*automatically inserted*)";
inline constexpr char kRealREQ[] = "OnlPresRealREQ:BOOL; (*automatically inserted*)";
inline constexpr char kRealToBuf1[] = "REAL_TO_BUF_1:REAL_TO_BUF; (*automatically inserted*)";
inline constexpr char kRealChange[] = "OnlPresRealChange:REAL; (*automatically inserted*)";
inline constexpr char kRealDONE[] = "OnlPresRealDONE:BOOL; (*automatically inserted*)";
inline constexpr char kRealERROR[] = "OnlPresRealERROR:BOOL; (*automatically inserted*)";
inline constexpr char kRealSTATUS[] = "OnlPresRealSTATUS:INT; (*automatically inserted*)";

// The working variables of a program's or resource's attachment, in the
// order they are declared; a function block's begin with kByteIndex.
inline constexpr const char* kWorkingVariables[] = {k16BitChange, k32BitChange, kRealREQ,
                                                    kRealToBuf1,  kRealChange,  kRealDONE,
                                                    kRealERROR,   kRealSTATUS};

// The declarations that go when a member wrote no REAL value.
inline constexpr const char* kRealDeclarations[] = {kRealToBuf1, kRealChange, kRealREQ,
                                                    kRealDONE,   kRealERROR,  kRealSTATUS};

// The stream array and the resource's offset as external or global
// declarations.
inline constexpr char kOnlineArray[] = "ONLPRES_ARRAY:TONLPRES_ARRAY;(*automatically inserted*)";
inline const std::string kResourceOffset =
    std::string(strOffSetResource) + ":INT;(*automatically inserted*)";
// A program's running instance offset.
inline const std::string kProgramOffset =
    std::string(strOffSetPgm) + ":INT; (*automatically inserted*)";

}  // namespace zelk::st_stream
