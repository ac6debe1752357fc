// The desktop program: the forms are created in a fixed order, the main window first,
// and the message loop runs until the main window closes.
#include <QIcon>
#include <QPointer>
#include <memory>
#include <vector>

#include "ui/about_dialog.h"
#include "ui/application.h"
#include "ui/forms.h"
#include "ui/main_window.h"
#include "ui/options_dialog.h"

int main(int argc, char** argv) {
  kestrion::ui::Application app(argc, argv);
  kestrion::ui::RegisterPictureFormats();
  app.setWindowIcon(QIcon(":/resources/icon/kestrion.png"));

  auto frmMain = std::make_unique<kestrion::ui::TfrmMain>();
  auto frmOptions = std::make_unique<kestrion::ui::TfrmOptions>();
  auto frmAbout = std::make_unique<kestrion::ui::TfrmAbout>();
  frmMain->SetForms(frmOptions.get(), frmAbout.get());
  // The section forms: a form with a parent goes with it, one without is freed here.
  std::vector<QPointer<QWidget>> sectionForms;
  for (const QString& name : kestrion::ui::SectionFormNames()) {
    if (auto factory = kestrion::ui::FindForm(name)) {
      QWidget* form = factory(frmMain.get());
      form->setObjectName(name);
      frmMain->AddForm(form);
      sectionForms.emplace_back(form);
    }
  }

  frmMain->show();
  int status = app.exec();
  frmMain->FormHide();
  for (auto& form : sectionForms)
    if (form && !form->parent()) delete form.data();
  return status;
}
