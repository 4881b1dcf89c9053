#!/usr/bin/python3
"""Runs of the exercise by typed keys: Stop in a question, in a pause and at the end, and a whole
run to 50 with its four pauses and "Weiter". Every answer is first a wrong digit, which turns
the field into "??" and costs nothing, then the number of blue things in the picture. The upper
bound, chosen by keyboard, stays 3: every question asks 0 to 3, and 3 comes up.

    tst_run.py BUILD_DIR
"""

from wine_support import (BTSTART, BTSTOP, EDIT2, EXERCISE, IMAGE1, Program, activate, answer_field_shown, area,
                          build_dir, check, click, field_ink, ink_width, key, quantity_shown, run, settle,
                          wait_for, window)


class Run:
    def __init__(self, exercise):
        self.exercise = exercise
        self.asked = []
        self.count = 0
        # The width of one "?": the first question's field shows it unselected.
        self.one = ink_width(settle("answer field", lambda: field_ink(exercise)))
        check(self.one > 0, "no '?' in the answer field of the first question")

    def count_field(self):
        return area(self.exercise, EDIT2).rows

    def answer(self):
        """Answers the question on screen, wrongly and then rightly."""
        quantity = quantity_shown(self.exercise)
        check(quantity <= 3, f"asked {quantity} with the bound 3 (answers so far {self.count})")
        self.asked.append(quantity)
        one = self.one
        key(str(9 - quantity))
        wait_for(f"'??' after a wrong answer ({self.count} right so far)",
                 lambda: ink_width(field_ink(self.exercise)) > one * 3 // 2)
        key(str(quantity))
        self.count += 1
        if self.count % 10 == 0:
            wait_for(f"pause or end after {self.count} right answers", lambda: not answer_field_shown(self.exercise))
        else:
            wait_for(f"'?' after the right answer {self.count}",
                     lambda: 0 < ink_width(field_ink(self.exercise)) <= one * 5 // 4)

    def answer_until(self, count):
        while self.count < count:
            self.answer()
            check(self.count % 10 == 0 or answer_field_shown(self.exercise),
                  f"the answer field is gone after {self.count} right answers")

    def count_field_shown(self):
        picture = area(self.exercise, EDIT2)
        return picture.count(lambda pixel: pixel == (255, 255, 255)) > picture.width * picture.height // 2


def main(args):
    program = Program(build_dir(args)).start()
    exercise = window(EXERCISE)
    activate(exercise)
    start_picture = settle("start picture", lambda: area(exercise, IMAGE1).rows)
    # Tab from Start reaches the choice of the bound; Down chooses "4", Up "3" again.
    key("Tab", "Down", "Up", "shift+Tab", "Return")
    wait_for("a question after Start", lambda: answer_field_shown(exercise))
    run_ = Run(exercise)
    zero = settle("count field", run_.count_field)

    def stop(state):
        click(exercise, BTSTOP[0] + 37, BTSTOP[1] + 12)
        wait_for(f"start picture after Stop in {state}", lambda: area(exercise, IMAGE1).rows == start_picture)
        check(not answer_field_shown(exercise) and not run_.count_field_shown(),
              f"answer or count field still shown after Stop in {state}")
        run_.count = 0
        # After Stop no control has the focus: Start is clicked.
        click(exercise, BTSTART[0] + 37, BTSTART[1] + 12)
        wait_for(f"a question after Stop in {state} and Start", lambda: answer_field_shown(exercise))
        check(settle("count field", run_.count_field) == zero, f"the count is not 0 after Stop in {state}")

    run_.answer_until(3)
    stop("a question")
    run_.answer_until(10)
    check(run_.count_field_shown(), "count field hidden in the pause")
    stop("the pause")

    for pause in (10, 20, 30, 40):
        run_.answer_until(pause)
        check(run_.count_field_shown(), f"count field hidden in the pause at {pause}")
        key("Return")
        wait_for(f"a question after 'Weiter' at {pause}", lambda: answer_field_shown(exercise))
    run_.answer_until(50)
    wait_for("count field hidden at the end", lambda: not run_.count_field_shown())
    stop("the end of a run")
    check(max(run_.asked) == 3, f"the bound 3 never asked in {len(run_.asked)} questions")

    key("alt+F4")
    code = program.exit_code()
    check(code == 0, f"exit code {code}")


run(main)
