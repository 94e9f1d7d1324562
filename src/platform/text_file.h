#pragma once
// Text files written line by line as the run-time library's text files are: lines end
// with CR LF, texts go out in Windows-1252, and every failure is an EInOutError with the
// library's text. Whatever was written before a failure stays in the file.

#include <memory>
#include <string>
#include <string_view>

class TFileStream;

class TTextFileWriter {
public:
  // Creates the file or empties an existing one.
  explicit TTextFileWriter(const std::string& fileName);
  // Closes without raising; call Close to learn whether the last bytes reached the file.
  ~TTextFileWriter();
  TTextFileWriter(const TTextFileWriter&) = delete;
  TTextFileWriter& operator=(const TTextFileWriter&) = delete;

  void Write(std::string_view text);
  void WriteLn(std::string_view line);
  // Writes what is still buffered and closes the file.
  void Close();

private:
  void flush();

  int fd_ = -1;
  std::string buffer_;
};

// The library's text for a failed file operation of errno `code`: "File access denied",
// "Invalid filename", "Too many open files", "Disk full", else "I/O error <code>".
std::string InOutErrorText(int code);

// Opens a file for reading as the library's text files are opened: a file that cannot
// be opened raises EInOutError with the text of InOutErrorText, not EFOpenError.
std::unique_ptr<TFileStream> OpenTextFileForReading(const std::string& fileName);
