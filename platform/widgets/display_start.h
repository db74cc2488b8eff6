#pragma once
// Starting a program's window system. When Qt can reach no display it ends
// the program with an abort, after notes of its own on standard error; a
// user who started the program from a shell without a display gets one plain
// line and exit status 1 instead.

namespace widgets {

// Made just before the application object and told started() once that
// exists: in between, Qt's messages are held back. Should no platform plugin
// start (no display set, or none reachable), standard error gets the one
// line "<program>: no display to show the editor on (<why>)<hint>" and the
// program ends with status 1, without an abort. Once started, the held
// messages go on to the handler that was installed before, and it is the
// handler again.
class TDisplayStart {
 public:
  TDisplayStart(const char* program, const char* hint = "");
  ~TDisplayStart();
  TDisplayStart(const TDisplayStart&) = delete;
  TDisplayStart& operator=(const TDisplayStart&) = delete;

  void started();
};

}  // namespace widgets
