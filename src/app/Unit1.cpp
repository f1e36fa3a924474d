#include "Unit1.h"

#include "ui_Unit1.h"

#include <QFileInfo>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include "toolkit/exceptions.h"
#include "toolkit/guard.h"

namespace {

// The stored layout was designed on a screen of 120 pixels per inch with a 13-pixel form font
// whose text height was 16 pixels.
constexpr int DesignedPixelsPerInch = 120;
constexpr int DesignedFontPixels = 13;
constexpr int DesignedTextHeight = 16;

// A load that takes longer than this shows a busy cursor; one that takes longer than
// ShowProgressAfter shows how far it got in the form's caption.
constexpr std::chrono::milliseconds ShowBusyAfter{200};
constexpr std::chrono::milliseconds ShowProgressAfter{500};

}  // namespace

// A picture being decoded on a thread of its own, so that the window stays responsive. The
// texture is made on the frame's renderer by the form, on the user-interface thread, once the
// picture is there. Destroying the load stops the decoder at its next row and waits for it.
class TForm1::TPictureLoad {
 public:
  TPictureLoad(TForm1* form, std::string path, const sdl::TPictureBudget& budget)
      : FName(QFileInfo(QString::fromStdString(path)).fileName()), FStarted(std::chrono::steady_clock::now()) {
    FThread = std::thread([this, form, path = std::move(path), budget] {
      sdl::TDecodeControl control;
      control.cancel = &FCancel;
      control.progress = [this](std::uint64_t done, std::uint64_t total) {
        FPercent.store(total ? static_cast<int>(done * 100 / total) : 0, std::memory_order_relaxed);
      };
      auto picture = std::make_shared<sdl::TLoadedPicture>(sdl::LoadPicture(path.c_str(), budget, control));
      // Handed to the form through its message loop; dropped, picture and all, if the form is gone.
      QMetaObject::invokeMethod(
          form, [form, picture] { form->LoadFinished(std::move(*picture)); }, Qt::QueuedConnection);
    });
  }
  ~TPictureLoad() {
    FCancel = true;
    FThread.join();
  }
  TPictureLoad(const TPictureLoad&) = delete;
  TPictureLoad& operator=(const TPictureLoad&) = delete;

  const QString& Name() const { return FName; }
  int Percent() const { return FPercent.load(std::memory_order_relaxed); }
  std::chrono::steady_clock::duration Running() const { return std::chrono::steady_clock::now() - FStarted; }

 private:
  QString FName;
  std::chrono::steady_clock::time_point FStarted;
  std::atomic<bool> FCancel{false};
  std::atomic<int> FPercent{0};
  std::thread FThread;
};

TForm1::TForm1(QWidget* parent) : tk::TForm(parent), OpenDialog1(this), FLayout(std::make_unique<Ui::Form1>()) {
  FLayout->setupUi(this);
  SdlFrame1 = FLayout->SdlFrame1;
  Button1 = FLayout->Button1;
  OpenDialog1.Filter = "PNG files|*.png";
  Button1->OnClick = [this](tk::TObject* sender) { Button1Click(sender); };
  FLoadWatch.setInterval(std::chrono::milliseconds(100));
  connect(&FLoadWatch, &QTimer::timeout, this, [this] { ShowLoading(); });
  ScaleLayout(DesignedPixelsPerInch, DesignedFontPixels, DesignedTextHeight);
}

// A load still running stops here, before the frame goes.
TForm1::~TForm1() { FLoad.reset(); }

// Loads a PNG of the user's choice in the background; when it is there, adds it to the frame's
// textures, draws it over the whole frame and presents it, so it shows at once (on a compositing
// desktop nothing else would make the frame paint again). Cancelling does nothing; a file that
// cannot be loaded is reported with the loader's reason. While one load runs, the button does
// not start another.
void TForm1::Button1Click(tk::TObject*) {
  if (Loading() || !OpenDialog1.Execute()) return;
  // Pictures must fit the frame's textures, and no picture may take more than the budget's memory.
  const sdl::TPictureBudget budget = sdl::TPictureBudget::ForTextures(SdlFrame1->MaxTextureSize());
  FLoad = std::make_unique<TPictureLoad>(this, OpenDialog1.FileName, budget);
  FCaption = windowTitle();
  Button1->setEnabled(false);
  FLoadWatch.start();
}

// Polls the running load: a busy cursor after a moment, the progress in the caption for long loads.
void TForm1::ShowLoading() {
  if (!FLoad) return;
  const auto running = FLoad->Running();
  if (running >= ShowBusyAfter && cursor().shape() != Qt::BusyCursor) setCursor(Qt::BusyCursor);
  if (running >= ShowProgressAfter)
    setWindowTitle(QStringLiteral("%1 - loading %2: %3%").arg(FCaption, FLoad->Name()).arg(FLoad->Percent()));
}

void TForm1::LoadFinished(sdl::TLoadedPicture picture) {
  const std::string name = FLoad ? FLoad->Name().toStdString() : std::string();
  FLoad.reset();
  FLoadWatch.stop();
  unsetCursor();
  setWindowTitle(FCaption);
  Button1->setEnabled(true);
  tk::Guarded([&] {
    if (!picture.surface) throw tk::Exception("Cannot load " + name + ": " + picture.error);
    sdl::TSdlTexture texture;
    const std::int32_t index = SdlFrame1->AddTexture(picture.surface.get(), texture);
    SdlFrame1->DrawTexture(SdlFrame1->Textures()[index]);
    SdlFrame1->Flip();
  });
}
