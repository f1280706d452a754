#pragma once
// The one join that reads the parameter bindings of instances, shared by the
// stored procedure INSTANCESBYMEMBERID (one instance member) and the query
// of a whole resource's bindings, so that both read the same rows.
//
// Its names: i the INSTANCES row; im the instance member; fv and fa the
// formal variable of the member's type and its access row; av and aa the
// actual variable bound to it and its access row; am the member that holds
// the actual variable. The caller adds the WHERE clause, which keeps the
// formal variables of the variable lists (fv.KINDOF).

namespace zelk {

inline constexpr char InstanceBindingsJoin[] =
    "FROM INSTANCES i "
    "JOIN MEMBER im ON im.SERIALNO = i.MEMBERKEY "
    "JOIN VARIABLES fv ON fv.SERIALNO = i.FORMALVARKEY "
    "JOIN ACCESS fa ON fa.SERIALNO = fv.ACCESSKEY "
    "JOIN VARIABLES av ON av.SERIALNO = i.ACTUALVARKEY "
    "JOIN ACCESS aa ON aa.SERIALNO = av.ACCESSKEY "
    "JOIN MEMBER am ON am.SERIALNO = av.MEMBERKEY ";

}  // namespace zelk
