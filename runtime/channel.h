#pragma once
// Channel 1: the one sequential file a program has open at a time, read
// whole when it is opened or written whole when it is closed.

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/ports.h"
#include "runtime/records.h"

namespace rt {

// The most a file read on channel 1 may hold, in bytes (and in lines, for a
// reader that bounds them too), and what the message of a larger file names
// as the bound ("100000点の点リスト").
struct ReadLimit {
  std::size_t bytes;
  std::string_view what;
  std::size_t lines = std::numeric_limits<std::size_t>::max();
};

// Room in a file of records for one field (the longest number the programs
// write is 15 characters; with blanks around it and its comma or line end)
// and for one line of free text, for a stage that bounds its read by the
// most records it takes.
inline constexpr std::size_t kFieldBytes = 32;
inline constexpr std::size_t kTextLineBytes = 4096;

// The whole file, for a reader of its own (a mesh, say): the faults of
// Channel::open_read for a file too large, unopened or unread.
std::string read_whole(Disk& disk, const std::string& name, const ReadLimit& limit);

class Channel {
 public:
  // `readable` as for RecordReader.
  explicit Channel(Disk& disk, RecordReader::Readable readable = {}) : disk_(disk), readable_(std::move(readable)) {}

  // A file larger than `limit`, one that cannot be read to its end and one
  // that is no regular file are faults; so is a file whose last line with
  // text lies past the limit's lines.
  void open_read(const std::string& name, const ReadLimit& limit);
  void open_write(const std::string& name);
  bool eof();
  float read_field();
  void read_numbers(std::span<float> out);
  std::string read_line();
  Record read_record();
  Record read_printed_record();
  void write_record(std::initializer_list<Item> items);
  void print_record(std::initializer_list<float> numbers);
  // Frees the channel; gives the file that was being written, if one was,
  // for the caller to put on the disk.
  std::optional<RecordWriter> close();

 private:
  RecordReader& reader();
  RecordWriter& writer();

  Disk& disk_;
  RecordReader::Readable readable_;
  std::optional<RecordReader> reader_;
  std::optional<RecordWriter> writer_;
};

}  // namespace rt
