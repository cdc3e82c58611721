"""What a pupil hears from the drill, in one place: the Orca test on Linux and
the UI Automation test under Wine both wait for these phrases. No pytest here,
so the Wine test's Python needs none."""

import os
import re
import tomllib

# --- What the pupil hears: the wording, in one place -------------------------
# A list is said in that order; a step may wait for several lists, in any order
# between them. Matching ignores case and punctuation and takes whole words
# only, so «верно» is not found in «неверно». A compiled pattern stands for
# what varies, such as the stopwatch's time. Only speech said to its end
# counts: a piece Orca cut short (a key press stops speech) is not heard.
BUTTON = "нажимаемая кнопка"  # how Orca 43 names a push button's role in Russian
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lessons", "fractions.toml"), "rb") as f:
    ANSWERS = tuple(task["answer"] for task in tomllib.load(f)["task"])  # the built-in lesson's key
TASK_1_WRONG = 3
TASKS = len(ANSWERS)
TIME = re.compile(r"(?:\w+ )+?(?:секунд[аы]?|минут[аы]?|час(?:а|ов)?)\b")  # a time in words
ZERO_TIME = "ноль секунд"

SAY = {
    "task": lambda n: [f"задание {n} из десяти", "вариант 1", "вариант 2"],
    "wrong": lambda errors: ["неверно", f"ошибки {errors}"],
    "right": lambda done: ["верно", f"выполнено {done}", "теперь нажмите далее"],
    "not done": ["не выполнено"],  # «далее» before an answer
    "finished": lambda errors: ["верно", f"выполнено {TASKS}", "все задания решены",
                                f"верных ответов {TASKS}", f"ошибок {errors}"],
    "repeat focused": ["повторить " + BUTTON],
    "again": ["начинаем сначала", "задание 1 из десяти"],
    "stopwatch focused": ["секундомер", ZERO_TIME, "пробел, старт или пауза", "забой, сброс"],
    "stopwatch started": ["старт", TIME],
    "stopwatch paused": ["пауза", TIME],
    "stopwatch reset": ["сброс", ZERO_TIME],
    "back at the answers": ["ответ 1 " + BUTTON],
}
# Never heard in a step that expects the other verdict.
NOT_RIGHT, NOT_WRONG = ["верно", "выполнено"], ["неверно"]

KEYS = {
    "answer": lambda n: str(n),  # the digit keys
    "next": "Return",  # «далее»
    "focus on": "Tab",  # a pupil tabs around until the wanted control is said
    "start or pause": "space",  # on the focused stopwatch
    "reset": "BackSpace",  # on the focused stopwatch
    "repeat": "space",  # on the focused «повторить»
}
TABS_AROUND = 12  # more than the window has controls: a Tab cycle that never says it is a failure
TAB_ECHO = "табуляция"  # Orca's echo of the Tab key
ANYTHING = re.compile(r"\w+")

# --- Timing ---------------------------------------------------------------
START_WAIT = 90  # s, the program's first window; a loaded machine is slow to start Qt and Orca
STEP_WAIT = 30  # s, what one key should make Orca say
QUIET = 0.6  # s without new speech before the next key, so each key starts a fresh step
PAUSED_AFTER = 1.5  # s the stopwatch runs before it is paused


def normal(text):
    """Text as compared: lower case, punctuation as spaces, single spaces."""
    return " ".join(re.sub(r"[^\w]+", " ", text.casefold()).split())


def pattern(phrase):
    if isinstance(phrase, re.Pattern):
        return phrase
    return re.compile(r"(?<!\w)" + re.escape(normal(phrase)) + r"(?!\w)")


def show(phrase):
    return f"/{phrase.pattern}/" if isinstance(phrase, re.Pattern) else f"«{phrase}»"


def heard_in_order(text, phrases):
    """How many of phrases occur in text one after another."""
    at = 0
    for i, phrase in enumerate(phrases):
        m = pattern(phrase).search(text, at)
        if not m:
            return i
        at = m.end()
    return len(phrases)
