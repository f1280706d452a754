#pragma once
// What the targets that carry an online presentation share: the address of
// the live display, asked for in the build's pre-pass and checked before it
// is written into generated code, the byte range a program type takes in
// the stream, recorded in the pre-pass and read back in the main pass, and
// the bits a value takes in a program's data of the stream.

#include "shared/domain_enums.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zelk {

class TMappedIniFile;

// The port and IPv4 address of the live display for the resource, kept in
// the keys "PortLabel" and "IP" of the section. In the build's pre-pass
// (TaskDataDone false) the connection prompt asks, starting from the stored
// address when that passes ConnectionCorrect, until the entry passes; a
// refused entry shows "Your input was incorrect: ..." and asks again; an
// accepted one is stored with "ConnProtocol" = "UDP". In the main pass the
// stored address is taken. Either way port and ip pass ConnectionCorrect
// on return: a prompt closed without a correct address, and a stored
// address that does not pass, raise Exception.
void AskOnlineConnection(TMappedIniFile& definitions, const std::string& section,
                         const std::string& resourceName, std::string& port, std::string& ip);

// The byte bookkeeping of a program type around its attachment
// (writeAttachment): the stream counter ByteCount goes back to the key
// "FirstByteCount" of the section when that lies below it (the main pass
// repeats the place the pre-pass gave), or the key takes the counter when
// it is empty; afterwards "LastByteCount" takes the counter, and after the
// last program type (ProgramNo empty) LastByteOfLastProgram does too and
// LengthOfStreamAfterTranslation grows by it.
void RecordProgramStream(TMappedIniFile& definitions, const std::string& section,
                         const std::function<void()>& writeAttachment);

// The bits a value of the data type takes in the stream's data of a
// resource or program: 1 for a BOOL, 8, 16 or 32 for the elementary values
// of those sizes (a BCD and a counter 16), timerBits for a timer (the
// target's form of it); 0 for a value the stream does not carry.
std::int32_t StreamBits(TDataType type, std::int32_t timerBits);

}  // namespace zelk
