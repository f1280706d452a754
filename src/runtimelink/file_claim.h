#pragma once
// TFileClaim: the claim of a live display on the online data file it has
// open for writing (logging, saving and deleting records, hardware
// settings). The claim is an advisory lock of the whole file on a file
// description of its own, held as long as the claim lives; a second live
// display that finds the file claimed opens it for reading only. Processes
// that only append records (the runtime's tests, the translator) take no
// claim and are not kept out by one.

#include <string>

namespace zelk {

class TFileClaim {
public:
    // Claims the file. When another claim holds it, this one holds none
    // and ClaimedElsewhere is true; a file that cannot be opened for
    // writing is not claimed either (opening it then reports why).
    explicit TFileClaim(const std::string& fileName);
    ~TFileClaim();
    TFileClaim(const TFileClaim&) = delete;
    TFileClaim& operator=(const TFileClaim&) = delete;

    bool Held() const { return FHandle >= 0; }
    bool ClaimedElsewhere() const { return FClaimedElsewhere; }

private:
    int FHandle = -1;
    bool FClaimedElsewhere = false;
};

}  // namespace zelk
