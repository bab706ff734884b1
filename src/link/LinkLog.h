#pragma once
// Logging category of the panel link.

#include <QLoggingCategory>

namespace qor {
Q_DECLARE_LOGGING_CATEGORY(lcLink)
}
