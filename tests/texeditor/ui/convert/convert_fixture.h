#pragma once
// The main window with its batch converter, folders of dictionaries built
// byte by byte, the converter's debugger output, and the means to act in the
// converter while it is shown modally.

#include <QString>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/texeditor/ui/fixture.h"
#include "texeditor/ui/convert/twnd_convert.h"

namespace convert_test {

// Standard error collected while it lives.
class CapturedErrors {
 public:
  CapturedErrors();
  ~CapturedErrors();
  std::string text() const { return out_.str(); }
  // The lines that start with `prefix`.
  std::vector<std::string> lines(const std::string& prefix) const;

 private:
  std::ostringstream out_;
  std::streambuf* old_;
};

class ConvertTest : public tessary_test::WindowTest {
 protected:
  void SetUp() override;

  // Opens the converter through its menu entry and runs `act` in it while
  // it is shown modally; the converter is closed afterwards.
  void inConverter(const std::function<void(tessary::Twnd_convert&)>& act);
  // Makes `folder` the current folder of the chooser `tree` ("dir_in" or
  // "dir_out"), as a click on it does.
  static void chooseFolder(tessary::Twnd_convert& wnd, const char* tree, const std::string& folder);
  static void clickButton(tessary::Twnd_convert& wnd, const char* name);
  // Chooses the folders and clicks the run button `name`.
  void run(tessary::Twnd_convert& wnd, const char* name, const std::string& target);
  static QStringList listed(tessary::Twnd_convert& wnd);

  // A dictionary file in the source folder.
  std::string writeInput(const std::string& name, const std::vector<txdtest::Native>& natives);
  // The names of the files in `folder`, sorted.
  static std::vector<std::string> filesIn(const std::string& folder);
  // The textures of the dictionary file at `path`, as the editor reads them.
  static std::vector<std::unique_ptr<txd::Ttxdimagepack>> readDictionary(const std::string& path);

  std::string in_;
  std::string out_;
};

}  // namespace convert_test
