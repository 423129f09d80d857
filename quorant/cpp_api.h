// The call every route into the rule group miner makes, beside the C++ API's own functions
// (include/miners/quorant.h): the JNI entries' quiet route calls it with its log's path.
#pragma once

#include "miners/quorant.h"

namespace quorant {

// miners::mineRuleGroups with every line it prints written to logPath (created or emptied).
// A log that is not given or cannot be opened rejects the call under the call guard with an
// error line that is only kept.
bool mineRuleGroupsLogged(const miners::RuleGroupArguments& args, const char* logPath);

}  // namespace quorant
