// SPDX-License-Identifier: GPL-3.0-or-later
#include "admin/AdminMenu.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/AccessListView.h"
#include "admin/CreateObject.h"
#include "admin/CreateSubject.h"
#include "admin/DeleteObject.h"
#include "admin/DeleteSubject.h"
#include "admin/MatrixCell.h"
#include "admin/MatrixGrid.h"
#include "ui/Controls.h"
#include "ui/Opener.h"
#include "ui/RadioGroup.h"

using namespace tarvin;

namespace {

// The administrator's options in the order of the list.
enum class AdminChoice {
    CreateSubject,
    CreateObject,
    DeleteSubject,
    DeleteObject,
    EditRights,
    ShowMatrix,
    ShowAccesses
};

constexpr OptionItem<AdminChoice> AdminOptions[] = {
    {AdminChoice::CreateSubject, u"создание субъекта"},
    {AdminChoice::CreateObject, u"создание объекта"},
    {AdminChoice::DeleteSubject, u"удаление субъекта"},
    {AdminChoice::DeleteObject, u"удаление объекта"},
    {AdminChoice::EditRights, u"изменение прав доступа"},
    {AdminChoice::ShowMatrix, u"просмотр матрицы доступа"},
    {AdminChoice::ShowAccesses, u"показать список текущего доступа"},
};

}  // namespace

AdminMenu::AdminMenu(Opener& opener, QWidget* mainWindow) : Form(mainWindow), opener_(opener) {
    setObjectName(QStringLiteral("FormAdmin"));
    setWindowTitle(QStringLiteral("Режим работы администратора"));

    AdminOption =
        radioGroup(this, QStringLiteral("AdminOption"), QStringLiteral("               Опции администратора"),
                   optionTexts(AdminOptions));

    Apply = applyButton(this, QStringLiteral("Apply"));
    Back = backButton(this, QStringLiteral("Back"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AdminOption);
    layout->addLayout(buttonRow({Apply, Back}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Apply, &QPushButton::clicked, this, &AdminMenu::ApplyClick);
    connect(Back, &QPushButton::clicked, this, &AdminMenu::BackClick);
}

void AdminMenu::ApplyClick() {
    const int index = AdminOption->itemIndex();
    if (index < 0 || index >= static_cast<int>(std::size(AdminOptions))) return;  // nothing selected
    switch (AdminOptions[index].choice) {
        case AdminChoice::CreateSubject:
            opener_.open<CreateSubjectWindow>();
            break;
        case AdminChoice::CreateObject:
            opener_.open<CreateObjectWindow>();
            break;
        case AdminChoice::DeleteSubject:
            opener_.open<DeleteSubjectWindow>();
            break;
        case AdminChoice::DeleteObject:
            opener_.open<DeleteObjectWindow>();
            break;
        case AdminChoice::EditRights:
            opener_.open<MatrixCellWindow>();
            break;
        case AdminChoice::ShowMatrix:
            opener_.open<MatrixWindow>();
            break;
        case AdminChoice::ShowAccesses:
            opener_.open<AccessListWindow>();
            break;
    }
}

void AdminMenu::BackClick() {
    emit leaving();
    close();
}
