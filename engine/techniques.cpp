/*
 * Sets technique switches by walking the shared table, either for one key press or from a
 * comma-separated list.
 */
#include "engine/techniques.h"

namespace ineq {

void toggleSwitch(Switches& e, char key) {
    if (key == 'a') {
        bool anyOff = false;
        for (const Technique& t : kTechniques)
            if (t.solverRow != 0 && e.*t.flag == 0) anyOff = true;
        // Needs the finished scan above, so that all solver rows get one common value.
        for (const Technique& t : kTechniques)
            if (t.solverRow != 0) e.*t.flag = anyOff ? 1 : 0;
    } else if (const Technique* t = techniqueForKey(key)) {
        // Relies on the switch holding 0 or 1.
        e.*t->flag = Int(1 - e.*t->flag);
    }
}

bool parseTechniqueList(std::string_view list, Switches& e, std::string& unknown) {
    for (const Technique& t : kTechniques) e.*t.flag = 0;
    for (bool first = true;; first = false) {
        std::size_t comma = list.find(',');
        // With no comma left, substr takes the whole rest. An empty list or a trailing comma gives
        // an empty item, which fails as unknown.
        std::string_view item = list.substr(0, comma);
        bool known = false;
        for (const Technique& t : kTechniques) {
            bool take = item == t.code || item == "all" || (item == "solver" && t.solverRow != 0);
            if (take) e.*t.flag = 1;
            known = known || take;
        }
        // "none" says the list is empty, which no other item can agree with.
        const bool noneAmongOthers = item == "none" && !(first && comma == std::string_view::npos);
        if ((!known && item != "none") || noneAmongOthers) {
            // Earlier items have already taken effect: "cc,zz" fails with useCC at 1 and the other
            // switches at 0.
            unknown = std::string(item);
            return false;
        }
        if (comma == std::string_view::npos) return true;
        list.remove_prefix(comma + 1);
    }
}

}  // namespace ineq
