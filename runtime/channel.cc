#include "runtime/channel.h"

namespace rt {

std::string read_whole(Disk& disk, const std::string& name, const ReadLimit& limit) {
  std::string contents, error;
  switch (disk.read(name, limit.bytes, contents, error)) {
    case ReadEnd::whole: break;
    case ReadEnd::too_large:
      throw Fault(name + ": ファイルが大きすぎます (" + std::string(limit.what) + "の上限の" +
                  std::to_string(limit.bytes) + "バイトを超えています)");
    case ReadEnd::not_opened: throw Fault("ファイルを開けません: " + name + " (" + error + ")");
    case ReadEnd::failed: throw Fault("ファイルを読めません: " + name + " (" + error + ")");
  }
  return contents;
}

void Channel::open_read(const std::string& name, const ReadLimit& limit) {
  if (reader_ || writer_) throw Fault("チャンネル1はすでに使われています");
  std::string contents = read_whole(disk_, name, limit);
  RecordReader reader(name, std::move(contents), readable_);
  if (static_cast<std::size_t>(reader.last_text_line()) > limit.lines)
    throw Fault(name + ": 行が多すぎます (" + std::string(limit.what) + "の上限の" + std::to_string(limit.lines) +
                "行を超えています)");
  reader_.emplace(std::move(reader));
}

void Channel::open_write(const std::string& name) {
  if (reader_ || writer_) throw Fault("チャンネル1はすでに使われています");
  writer_.emplace(name);
}

RecordReader& Channel::reader() {
  if (!reader_) throw Fault("チャンネル1に読むファイルが開かれていません");
  return *reader_;
}

RecordWriter& Channel::writer() {
  if (!writer_) throw Fault("チャンネル1に書くファイルが開かれていません");
  return *writer_;
}

bool Channel::eof() { return reader().at_end(); }
float Channel::read_field() { return reader().field(); }
void Channel::read_numbers(std::span<float> out) { reader().numbers(out); }
std::string Channel::read_line() { return reader().line(); }
Record Channel::read_record() { return reader().record(); }
Record Channel::read_printed_record() { return reader().printed_record(); }
void Channel::write_record(std::initializer_list<Item> items) { writer().write_record(items); }
void Channel::print_record(std::initializer_list<float> numbers) { writer().print_record(numbers); }

std::optional<RecordWriter> Channel::close() {
  reader_.reset();
  std::optional<RecordWriter> written = std::move(writer_);
  writer_.reset();
  return written;
}

}  // namespace rt
