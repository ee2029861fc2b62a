#include "ui/FieldFocus.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>

using namespace kelvaro;

// A chain of no fields does nothing, and lives with the application.
TEST(EnterChain, OfNoFieldsIsHarmless)
{
    const auto chain =
        std::make_unique<EnterChain>(std::vector<QWidget*>{}, [] { ADD_FAILURE() << "ran"; });
    EXPECT_EQ(chain->parent(), QCoreApplication::instance());
}
