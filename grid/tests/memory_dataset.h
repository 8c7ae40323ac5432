// A small dataset held in memory, for the dataset binding's tests. Records
// carry ids; a record's bookmark is "k" and its id, and bookmarks are ordered
// by id, so "k10" comes after "k9" although its text sorts before. A step can
// be set to fail, to show what the binding does when the dataset throws.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TSDataset.h"

class MemoryDataset : public TtsDataset {
 public:
  struct Record {
    int Id = 0;
    std::vector<std::optional<std::string>> Values;  // none: null
  };

  MemoryDataset() = default;
  // One field per name, all of one type.
  MemoryDataset(std::vector<std::string> names, TtsFieldType type = ftString) {
    for (auto& n : names) AddField(n, type);
  }

  TtsField& AddField(const std::string& name, TtsFieldType type = ftString) {
    auto f = std::make_unique<MemoryField>(*this, static_cast<int>(fields_.size()));
    f->FieldName = name;
    f->DataType = type;
    f->FieldNo = static_cast<int>(fields_.size()) + 1;
    fields_.push_back(std::move(f));
    return *fields_.back();
  }
  // Appends a record and returns its bookmark.
  std::string Append(std::vector<std::optional<std::string>> values) {
    records_.push_back(Record{nextId_++, std::move(values)});
    if (cur_ < 0) cur_ = 0;
    return BookmarkOf(records_.back().Id);
  }
  static std::string BookmarkOf(int id) { return "k" + std::to_string(id); }
  std::string BookmarkAt(int index) const { return BookmarkOf(records_.at(size_t(index)).Id); }
  int RecordCount() const { return static_cast<int>(records_.size()); }
  int RecNo() const { return cur_; }  // 0-based; RecordCount() at the end
  void SetRecNo(int index) { cur_ = index; }

  // The step-th call of Next from now on throws (1: the next one).
  int FailNextAfter = 0;
  int DisableCount = 0;
  int GotoCount = 0;

  bool Active() const override { return active_; }
  void SetActive(bool on) { active_ = on; }
  bool IsEmpty() const override { return records_.empty(); }
  void First() override { cur_ = records_.empty() ? -1 : 0; }
  void Next() override {
    if (FailNextAfter > 0 && --FailNextAfter == 0) throw std::runtime_error("Record read failed");
    if (cur_ >= 0 && cur_ < RecordCount()) ++cur_;
  }
  bool Eof() const override { return records_.empty() || cur_ >= RecordCount(); }
  std::string GetBookmark() const override {
    return cur_ >= 0 && cur_ < RecordCount() ? BookmarkAt(cur_) : std::string();
  }
  void GotoBookmark(const std::string& b) override {
    ++GotoCount;
    const int i = IndexOf(b);
    if (i < 0) throw std::runtime_error("Record not found");
    cur_ = i;
  }
  int CompareBookmarks(const std::string& a, const std::string& b) const override {
    return IdOf(a) - IdOf(b);
  }
  void DisableControls() override { ++DisableCount; }
  void EnableControls() override { --DisableCount; }
  int FieldCount() const override { return static_cast<int>(fields_.size()); }
  TtsField* Field(int index) const override {
    return index >= 0 && index < FieldCount() ? fields_[size_t(index)].get() : nullptr;
  }

 private:
  class MemoryField : public TtsField {
   public:
    MemoryField(MemoryDataset& ds, int index) : ds_(ds), index_(index) {}
    bool IsNull() const override { return !Value(); }
    std::string DisplayText() const override { return Value().value_or(std::string()); }

   private:
    std::optional<std::string> Value() const {
      if (ds_.cur_ < 0 || ds_.cur_ >= ds_.RecordCount()) return std::nullopt;
      const auto& values = ds_.records_[size_t(ds_.cur_)].Values;
      return size_t(index_) < values.size() ? values[size_t(index_)] : std::nullopt;
    }
    MemoryDataset& ds_;
    int index_;
  };
  static int IdOf(const std::string& b) { return std::stoi(b.substr(1)); }
  int IndexOf(const std::string& b) const {
    for (int i = 0; i < RecordCount(); ++i)
      if (BookmarkAt(i) == b) return i;
    return -1;
  }
  std::vector<Record> records_;
  std::vector<std::unique_ptr<TtsField>> fields_;
  int nextId_ = 1, cur_ = -1;
  bool active_ = true;
};
