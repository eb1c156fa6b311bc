"""Charts of layer outputs and prices with matplotlib, when it is installed."""


def plot(frame, columns=None, title=None, ax=None, path=None, panels=False):
    """Draws the columns of `frame` (all, or those named) over its time index:
    on one set of axes, or with panels=True one panel per column on a shared
    time axis. Saves the figure to `path` when given. Returns the axes (a
    list with panels). Needs matplotlib."""
    try:
        import matplotlib
        if path is not None and ax is None:
            matplotlib.use("Agg", force=False)
        import matplotlib.pyplot as plt
    except ImportError as e:
        raise ImportError("kestrova.plot needs matplotlib (Debian: python3-matplotlib)") from e
    columns = list(frame.columns) if columns is None else list(columns)
    if panels:
        figure, axes = plt.subplots(len(columns), 1, sharex=True, figsize=(10, 1.8 * len(columns) + 1),
                                    squeeze=False)
        axes = [a[0] for a in axes]
        for a, column in zip(axes, columns):
            a.plot(frame.index, frame[column], linewidth=1)
            a.set_ylabel(column)
            a.grid(True, alpha=0.3)
        result = axes
    else:
        if ax is None:
            figure, ax = plt.subplots(figsize=(10, 4.5))
        else:
            figure = ax.figure
        for column in columns:
            ax.plot(frame.index, frame[column], linewidth=1, label=column)
        # Above the plot area, so that no line hides behind it.
        ax.legend(loc="lower left", bbox_to_anchor=(0.0, 1.0), ncol=min(len(columns), 5), frameon=False)
        ax.grid(True, alpha=0.3)
        result = ax
    if title:
        figure.suptitle(title)
    figure.autofmt_xdate()
    if path is not None:
        figure.savefig(path, bbox_inches="tight")
    return result
