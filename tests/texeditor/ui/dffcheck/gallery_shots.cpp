// Saves pictures of the DFF check and templates windows on a dictionary, for
// looking at them as a user sees them:
//   tessary_gallery_shots <dictionary> <folder>
// The model checked asks for the dictionary's first two textures, the first
// one's alpha and a texture it lacks; the templates are made of the first
// three textures in <folder>/templates. Not a test; run it on a real display
// or under Xvfb.

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <cstdio>
#include <filesystem>

#include "platform/stream/file_io.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shots.h"
#include "tests/texeditor/dff/dff_builder.h"
#include "texeditor/ui/dffcheck/twnd_dffcheck.h"
#include "texeditor/ui/templates/twnd_templates.h"
#include "texeditor/ui/twnd_progress.h"
#include "texeditor/ui/twnd_tessary.h"

using namespace dfftest;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: tessary_gallery_shots <dictionary> <folder>\n");
    return 2;
  }
  const std::string out = argv[2];
  dialogs::ScriptedDialogs dialogs(dialogs::ScriptedDialogs::OkBoxes::AnswerOk);
  dialogs::ScriptedDialogs::Installed installed(dialogs);
  tessary::Twnd_tessary w({QString::fromLocal8Bit(argv[1])});
  tessary::Twnd_progress progress;
  w.show();
  QApplication::processEvents();
  if (w.imagecount() < 3) return 1;
  auto save = [&](QWidget& window, const char* name) {
    QApplication::processEvents();
    if (!test_support::saveShot(window.grab(), QString::fromStdString(out), name)) std::exit(1);
  };

  const auto& images = w.images();
  GeometrySpec g;
  g.flags = 0x02 | 0x04;
  g.uvs = {{0, 0.25f}, {0x3F800000, 0.5f}};
  g.materials = {{{text(images[0]->texturename), text(images[0]->texturename + "a")}},
                 {{text(images[1]->texturename), text("")}},
                 {{text("missing_texture"), text("")}}};
  const std::string model = out + "/model.dff";
  stream::writeFileAtomic(model, build({kStampSa, false, {{1, {}, {g}}}}));
  dialogs.answerOpen(std::vector<std::string>{model});
  w.findChild<QAction*>("Dffcheck1")->trigger();
  save(*w.findChild<tessary::Twnd_dffcheck*>(), "dffcheck");

  auto& templates = *w.findChild<tessary::Twnd_templates*>();
  std::filesystem::create_directories(out + "/templates");
  templates.setFolder(out + "/templates");
  auto* list = w.findChild<QListWidget*>("TxdList");
  for (int i = 0; i < 3; ++i) {
    list->setCurrentRow(i);
    dialogs.answerInput(images[static_cast<std::size_t>(i)]->texturename + (i == 2 ? " with a long name" : ""));
    w.findChild<QAction*>("Addtotemplates1")->trigger();
  }
  templates.setInsertMode(true);
  templates.show();
  save(templates, "templates-insert");
  templates.setInsertMode(false);
  templates.resize(80 + 150, 292);
  save(templates, "templates-narrow");
  templates.hide();
  return 0;
}
