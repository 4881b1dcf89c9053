// The browser backend's glue, run before the program: the one dispatch from the page's events
// into C++, and the fitting of the windows to a narrow screen. Everything else is in C++.
Module['mirabund'] = {
  // A function for the DOM that hands its event to a C++ Delivery.
  dispatch: (delivery) => (event) => delivery.deliver(event),
};

// A phone held upright shows the whole exercise window, scaled down as one piece.
(() => {
  const fit = () => {
    const width = 480; // the exercise window with its margins
    document.documentElement.style.setProperty('--fit', String(Math.min(1, innerWidth / width)));
  };
  addEventListener('resize', fit);
  fit();
})();
