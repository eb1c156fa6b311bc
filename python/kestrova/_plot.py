"""Charts of layer outputs and prices with matplotlib, when it is installed."""

from __future__ import annotations

import os
import typing

import pandas as pd


def _matplotlib():
    try:
        import matplotlib.figure
        return matplotlib
    except ImportError as e:
        raise ImportError("kestrova.plot needs matplotlib (Debian: python3-matplotlib)") from e


def _new_figure(path, figsize):
    """A figure to save to `path`, made on its own (no pyplot state, no
    backend change, nothing left open), or without a path a pyplot figure
    that the notebook or window shows."""
    matplotlib = _matplotlib()
    if path is not None:
        return matplotlib.figure.Figure(figsize=figsize)
    import matplotlib.pyplot as plt
    return plt.figure(figsize=figsize)


def _panel_axes(ax, columns):
    """The axes given for panels=True: one per column."""
    axes = list(ax.flat) if hasattr(ax, "flat") else list(ax) if isinstance(ax, (list, tuple)) else [ax]
    if len(axes) != len(columns):
        raise ValueError(f"panels=True draws {len(columns)} panels: ax= needs as many axes, not {len(axes)}")
    return axes


def plot(frame: pd.DataFrame | pd.Series, columns: typing.Sequence[str] | None = None, title: str | None = None,
         ax: typing.Any = None, path: str | os.PathLike | None = None, panels: bool = False) -> typing.Any:
    """Draws the columns of `frame` (a DataFrame, all columns or those
    named, or a Series) over its time index: on one set of axes, or with
    panels=True one panel per column on a shared time axis. `ax` is the
    axes to draw on (with panels, one per column). Saves the figure to
    `path` when given; a figure made for a path is not kept by pyplot.
    Returns the axes (a list with panels). Needs matplotlib."""
    if isinstance(frame, pd.Series):
        frame = frame.to_frame(name=frame.name if frame.name is not None else "value")
    columns = list(frame.columns) if columns is None else list(columns)
    if panels:
        if ax is not None:
            axes = _panel_axes(ax, columns)
            figure = axes[0].figure
        else:
            figure = _new_figure(path, (10, 1.8 * len(columns) + 1))
            axes = list(figure.subplots(len(columns), 1, sharex=True, squeeze=False)[:, 0])
        for a, column in zip(axes, columns):
            a.plot(frame.index, frame[column], linewidth=1)
            a.set_ylabel(column)
            a.grid(True, alpha=0.3)
        result = axes
    else:
        if ax is None:
            figure = _new_figure(path, (10, 4.5))
            ax = figure.subplots()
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
        figure.savefig(os.path.expanduser(os.fspath(path)), bbox_inches="tight")
    return result
