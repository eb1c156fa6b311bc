"""The library works without the GIL: another Python thread keeps running
while a long call is under way (shown by its progress, not by timing)."""

import threading

import kestrova


def steps_of_another_thread_during(call):
    """How many steps a counting thread makes while `call` runs."""
    progress = [0]
    done = threading.Event()

    def count():
        while not done.is_set():
            progress[0] += 1

    counter = threading.Thread(target=count)
    counter.start()
    try:
        before = progress[0]
        call()
        return progress[0] - before
    finally:
        done.set()
        counter.join()


# Holding the GIL for the whole call would leave the counter at most a
# switch interval or two of steps; it runs on throughout.
def test_another_thread_runs_while_a_long_rolling_call_works():
    prices = kestrova.builtin_prices().tail(1500)
    assert steps_of_another_thread_during(lambda: kestrova.rolling("nd", prices, count=400, threads=1)) > 100000


def test_an_array_export_also_lets_other_threads_run():
    prices = kestrova.builtin_prices().tail(2000).to_numpy()
    call = lambda: kestrova.rolling_raw_cluster_indexes(*prices.T, count=300, threads=1)  # noqa: E731
    assert steps_of_another_thread_during(call) > 100000
