// Every input kept in the fuzzing regression folder goes through each target's work again; in the
// sanitizer build any memory or undefined-behaviour fault there fails the run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "fuzz/harnesses.h"

TEST(FuzzRegressions, EveryKeptInputIsHandled) {
  const QDir folder(QStringLiteral(FUZZ_REGRESSIONS_DIR));
  const QStringList inputs = folder.entryList({"*"}, QDir::Files);
  ASSERT_GE(inputs.size(), 5) << "the regression folder is there";
  for (const QString& name : inputs) {
    if (name == "README") continue;
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    SCOPED_TRACE(name.toStdString());
    fuzz::PngChunks(data, static_cast<std::size_t>(bytes.size()));
    fuzz::PngDecode(data, static_cast<std::size_t>(bytes.size()));
    fuzz::Loader(data, static_cast<std::size_t>(bytes.size()));
  }
}
