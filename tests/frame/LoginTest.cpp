#include <QComboBox>
#include <QPushButton>

#include "Unit1.h"
#include "WindowTest.h"

namespace tarvin::test {
namespace {

class LoginTest : public WindowTest {};

TEST_F(LoginTest, EmptyNameWarns) {
    w->Tarvin->Next->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Warning(QStringLiteral("Введите зарегистрированное имя!"))}));
    EXPECT_TRUE(opener.take().empty());
}

}  // namespace
}  // namespace tarvin::test
