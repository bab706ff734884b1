/*
 * Defines the link's logging category; debug and info stay off by default.
 */
#include "link/LinkLog.h"

namespace qor {
Q_LOGGING_CATEGORY(lcLink, "qor.link", QtWarningMsg)
}
