#pragma once

#include "cbor_item.h"
#include "cbor_writer.h"
#include "dataset/delta.h"
#include "dataset/field_def.h"

#include <string>

namespace cadernal {

// How values, field definitions, parameters and delta rows travel. Plain CBOR items
// carry null, integer, double, boolean, text and blob; tagged items carry the types
// that need their kind kept (memo, currency, date, date-time, time). Readers answer
// false with a message in `error` instead of throwing.
namespace value_codec {

void write(CborWriter& w, const Value& v);
bool read(const CborItem& item, Value& v, std::string& error);

void write(CborWriter& w, const FieldDef& f);
bool read(const CborItem& item, FieldDef& f, std::string& error);

void write(CborWriter& w, const Param& p);
bool read(const CborItem& item, Param& p, std::string& error);

void write(CborWriter& w, const DeltaRow& r);
bool read(const CborItem& item, DeltaRow& r, std::string& error);

void write(CborWriter& w, const ApplyError& e);
bool read(const CborItem& item, ApplyError& e, std::string& error);

// A placeholder (negative) and the key (positive) the provider gave its row.
void write(CborWriter& w, const AssignedKey& k);
bool read(const CborItem& item, AssignedKey& k, std::string& error);

// Shared checks of the readers, also used for the message envelopes.
bool array(const CborItem& item, size_t count, const char* what, std::string& error);
bool integer(const CborItem& item, int64_t min, int64_t max, int64_t& out, const char* what,
             std::string& error);
bool text(const CborItem& item, std::string& out, const char* what, std::string& error);
bool boolean(const CborItem& item, bool& out, const char* what, std::string& error);
bool valueType(const CborItem& item, ValueType& out, std::string& error);

} // namespace value_codec
} // namespace cadernal
